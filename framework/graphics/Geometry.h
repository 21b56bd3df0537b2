#pragma once
// The geometry types belong to the framework's core, which events and transfer
// data already use; this name stays for code written against the old path.
#include "framework/Geometry.h"
