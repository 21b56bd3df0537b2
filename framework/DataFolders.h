#pragma once
// The program's data folders, named after the current application:
// - kind 0 (kDataFolderThemes): "Themes" in the documents data folder;
// - kind 1 (kDataFolderBookData): "Book Data" in the user-data folder;
// - kind 2 (kDataFolderUserData): the user-data folder itself.
// The user-data folder is "<name> User Data" in the "LMR" folder of the user's
// application-data folder; the documents data folder is the same in the "LMR"
// folder of the user's documents folder.

class File;
class String;

enum DataFolderKind : int {
    kDataFolderThemes = 0,
    kDataFolderBookData = 1,
    kDataFolderUserData = 2,
};

// New Files owned by the caller; each folder is created when missing (a folder
// that cannot be created is answered anyway, and the files inside it fail later).
File* ApplicationUserDataFolder(const String& applicationName);
File* ApplicationDocumentsDataFolder(const String& applicationName);

// The folder of that kind for the current application; null for another kind or
// when no application is current.
File* GetDataFolder(int kind);
