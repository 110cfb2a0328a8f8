#pragma once
// Where the program keeps its files: the home directory, and the folders of the swap file and
// the settings file.

// Homedir is the directory current at start; started in one that was deleted, it is the user's
// home (and the program moves there). The swap file and the settings file stay in it while
// the user may write there, else they go to the user's cache and config folders. Where the
// cache folder cannot be written either, the swap file (which lives only while the program
// runs) goes to $TMPDIR, else /tmp. Started from the desktop entry, the program works in the
// user's music folder (else the home) and its files always go to the cache and config folders.
void findplaces(bool fromdesktop);
