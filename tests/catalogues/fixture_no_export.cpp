// A pack library that lacks the DLLApplyEffect export.
extern "C" __attribute__((visibility("default"))) int packVersion() { return 1; }
