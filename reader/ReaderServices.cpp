/*
 * Keeps one process-wide handler set, built on first use, so start-up order cannot matter.
 */
#include "reader/ReaderServices.h"

namespace {

ReaderServices& Installed()
{
    static ReaderServices s_services;
    return s_services;
}

}  // namespace

const ReaderServices& GetReaderServices()
{
    return Installed();
}

void SetReaderServices(const ReaderServices& services)
{
    Installed() = services;
}
