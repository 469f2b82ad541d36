// Which copy of the program owns the shared files of the program folder (the crash backup, the
// settings written at exit): the copy that holds the folder's run lock; a later copy started on
// the same account while it runs leaves them alone.
#pragma once

// Takes the program folder's run lock for this copy. True when this copy owns the shared files:
// no other copy runs (a copy that died holds nothing), or locks cannot be used there, where the
// program behaves as a lone copy. False when a copy that runs now holds the lock.
bool claimProgramFolder();

// Whether a copy that runs now, and not this one, owns the shared files (false before
// claimProgramFolder).
bool anotherCopyOwnsProgramFolder();

// For a copy that started beside another: takes the lock over once that copy has ended and
// `mayTakeOver` agrees (asked only then); true when this copy owns the shared files now.
bool takeOverProgramFolder(bool (*mayTakeOver)());

// Test hook: gives the lock up and forgets the claim, as the end of the process does.
void releaseProgramFolder();
