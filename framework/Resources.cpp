/*
 * Hands each request straight to the platform's loader and returns its answer.
 */
#include "framework/Resources.h"

ByteArray* LoadResourceBytes(int id)
{
    return PlatformLoadResource(id);
}
