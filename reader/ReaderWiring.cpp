#include "reader/ReaderWiring.h"

#include "book/layout/BookImages.h"
#include "reader/ReaderServices.h"
#include "reader/dialogs/DialogServices.h"
#include "reader/dialogs/SettingsServices.h"
#include "reader/reference/ReferenceServices.h"
#include "reader/views/BookViewServices.h"

ReaderWiring::ReaderWiring()
{
    InstallReferenceServices();
    InstallSettingsServices();
    InstallDialogServices();
    SetBookImageHooks(&m_images);
}

ReaderWiring::~ReaderWiring()
{
    SetBookImageHooks(nullptr);
    SetBookViewServices(BookViewServices());
    SetReaderServices(ReaderServices());
}
