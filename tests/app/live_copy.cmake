# The program's own files while it lives, in the whole program under Xvfb: the crash backup
# under a pointer stream, temporary files of killed backup writes, a second copy on the same
# account, and settings kept when the settings dialog closes with Ok.
tlv_add_program_test(NAME app_live_copy TIMEOUT 900 SOURCES live_copy_program_test.cpp)
