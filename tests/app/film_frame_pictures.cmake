# The pictures the whole program makes of the film under Xvfb: the saved view picture against
# the exported frames (of an Expert and a Rovi Zidizo film), the film's first frame (its vehicle and
# compass rose), and the editor's route line after the Camera tab.
# Two films exported through the window (the Rovi Zidizo one serves two tests): about 6 minutes
# alone on a machine with other work.
tlv_add_program_test(NAME app_film_frame_pictures TIMEOUT 1200 SOURCES film_frame_pictures_test.cpp
  program_film_export.cpp)
