// The program's entry: it takes no command line and reads no environment variable of its own.
#include "app/app.h"

int main() { return trelvanaMain(); }
