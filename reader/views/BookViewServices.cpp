/*
 * Keeps one set of handlers for the whole program, created empty on first use and replaced by
 * assignment.
 */
#include "reader/views/BookViewServices.h"

namespace {

BookViewServices& Services()
{
    static BookViewServices services;
    return services;
}

}  // namespace

const BookViewServices& GetBookViewServices() { return Services(); }

void SetBookViewServices(const BookViewServices& services) { Services() = services; }
