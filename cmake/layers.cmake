# The layers of src/: each folder is one library that may use only the folders it names here and
# what they use in turn. The build gives each library the headers of exactly those folders, and
# the include-graph test (cmake/check_layers.cmake) holds every #include "folder/..." to the same
# list, so that a lower layer that reaches up, or a layer that reaches sideways past what it names,
# fails twice over. The list is the code's own: the test also fails on a folder named here that the
# layer never includes.
#
#   platform <- board <- notation <- book
#                     <- tablebase
#                     <- eval
#   eval, tablebase <- search
#   search, book <- frontend
set(TORVANE_LAYERS platform board notation book tablebase eval search frontend)
set(TORVANE_LAYER_USES_platform "")
set(TORVANE_LAYER_USES_board platform)
set(TORVANE_LAYER_USES_notation board)
set(TORVANE_LAYER_USES_book notation)
set(TORVANE_LAYER_USES_tablebase board)
set(TORVANE_LAYER_USES_eval board)
set(TORVANE_LAYER_USES_search eval tablebase)
set(TORVANE_LAYER_USES_frontend search book)
