/*
 * Builds the data folders as new Files, from the platform's base folder down to the wanted one.
 * Each helper takes over its parent File, makes the child from it and deletes the parent. A null
 * parent passes through as null, so the calls can be nested without checks between them.
 */
#include "framework/DataFolders.h"

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/CurrentApplication.h"

namespace {

File* UserFolderIn(File* lmrFolder, const String& applicationName)
{
    if (!lmrFolder)
        return nullptr;
    String name(applicationName);
    // For an application named "Reader" the folder is "Reader User Data".
    name.AppendWide(u" User Data");
    File* folder = new File(*lmrFolder, name);
    delete lmrFolder;
    folder->CreateFolder();
    return folder;
}

File* SubFolder(File* parent, const char16_t* name)
{
    if (!parent)
        return nullptr;
    File* folder = new File(*parent, String(name));
    delete parent;
    if (!folder->Exists())
        folder->CreateFolder();
    return folder;
}

}  // namespace

File* ApplicationUserDataFolder(const String& applicationName)
{
    return UserFolderIn(GetLmrAppDataFolder(), applicationName);
}

File* ApplicationDocumentsDataFolder(const String& applicationName)
{
    return UserFolderIn(GetLmrDocumentsFolder(), applicationName);
}

File* GetDataFolder(int kind)
{
    const String* name = CurrentApplicationName();
    // The folder names are built from the application's name, so without one no kind has a folder.
    if (!name)
        return nullptr;
    switch (kind) {
    case kDataFolderThemes:
        return SubFolder(ApplicationDocumentsDataFolder(*name), u"Themes");
    case kDataFolderBookData:
        return SubFolder(ApplicationUserDataFolder(*name), u"Book Data");
    case kDataFolderUserData:
        return ApplicationUserDataFolder(*name);
    default:
        return nullptr;
    }
}
