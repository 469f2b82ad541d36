# Files and paths in the whole program under Xvfb: pictures whose file is a FIFO or a device,
# a "Save as" path too long to keep, a data folder and project path that are not UTF-8, a Save
# through a symbolic link to a private project.
tlv_add_program_test(NAME app_file_paths TIMEOUT 600 SOURCES file_paths_program_test.cpp)
