# The layers of src/: each folder is one library that may use only the folders it names here and
# what they use in turn. The build gives each library the headers of exactly those folders, and
# the include-graph test (cmake/check_layers.cmake) holds every #include "folder/..." to the same
# list, so that a lower layer that reaches up fails twice over.
#
#   platform <- board <- notation <- book
#                     <- tablebase
#   notation, book, tablebase <- eval <- search <- frontend
set(TORVANE_LAYERS platform board notation book tablebase eval search frontend)
set(TORVANE_LAYER_USES_platform "")
set(TORVANE_LAYER_USES_board platform)
set(TORVANE_LAYER_USES_notation board)
set(TORVANE_LAYER_USES_book notation)
set(TORVANE_LAYER_USES_tablebase board)
set(TORVANE_LAYER_USES_eval notation book tablebase)
set(TORVANE_LAYER_USES_search eval)
set(TORVANE_LAYER_USES_frontend search)
