// A copy of the whole project in a private file, for the one edit that no field-wise undo step
// can take back: emptying the project by deleting its only Rovi Zidizo section.
#pragma once

// Writes the project to the snapshot file of this run; true when every byte reached the disk.
// Fails when no private folder can be made. The folder and the snapshot in it are removed
// when the program exits.
bool writeProjectSnapshot();
// Reads the snapshot back into the model (the project stays marked modified) and removes it;
// false when there is none or it cannot be read, and the project then stays as it is.
bool restoreProjectSnapshot();
// Removes the snapshots that runs of the program left behind when they died (killed, or their
// display lost) before they could remove their own; those of running programs stay.
void removeStaleProjectSnapshots();
