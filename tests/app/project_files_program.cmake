# Files the program cannot use and projects opened as they are, in the whole program under Xvfb:
# a data folder that does not exist, a newer project, a damaged crash backup, a GPS file over the
# point limit, "Open last project" as soon as the start screen takes it, an opened project left
# unchanged.
tlv_add_program_test(NAME app_project_files TIMEOUT 600 SOURCES project_files_program_test.cpp)
