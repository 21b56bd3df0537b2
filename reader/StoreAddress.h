#pragma once
// The address of the store's web site: the base of the help page, of "Get
// Books..." and of the About box's links. Fixed in the program, never read from
// settings, so nothing written to the registry can send the shell elsewhere.

inline constexpr char kStoreAddress[] = "https://www.orrareader.example";
