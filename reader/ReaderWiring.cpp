#include "reader/ReaderWiring.h"

#include "book/formats/BookLink.h"
#include "book/layout/BookImages.h"
#include "foundation/String.h"
#include "framework/LocalString.h"
#include "reader/ReaderServices.h"
#include "reader/dialogs/DialogServices.h"
#include "reader/dialogs/SettingsServices.h"
#include "reader/reference/ReferenceServices.h"
#include "reader/views/BookViewServices.h"

namespace {

// The book layer names footnotes and sidebars through the program's string
// tables, so their windows speak the user's language.
bool BookUiStringFromTables(int id, String& text)
{
    const String* found = LocalString(id);
    if (!found || found->IsEmpty())
        return false;
    text.Assign(*found);
    return true;
}

}  // namespace

ReaderWiring::ReaderWiring()
{
    InstallReferenceServices();
    InstallSettingsServices();
    InstallDialogServices();
    SetBookImageHooks(&m_images);
    SetBookUiStringLookup(BookUiStringFromTables);
}

ReaderWiring::~ReaderWiring()
{
    SetBookUiStringLookup(nullptr);
    SetBookImageHooks(nullptr);
    SetBookViewServices(BookViewServices());
    SetReaderServices(ReaderServices());
}
