// The program's entry: it takes no command line and reads no environment variable of its own.
// Each edition's program is this file built with its edition's name (TLV_PROGRAM_EDITION).
#include "app/app.h"
#include "edition/edition.h"

int main() {
  selectEdition(Edition::TLV_PROGRAM_EDITION);
  return trelvanaMain();
}
