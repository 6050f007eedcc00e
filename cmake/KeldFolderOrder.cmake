# The order of the system's own folders, bottom first: each folder with the
# folders below it that it may include from and call into. The debug trace (diag/)
# is the service at the bottom that the others call; no two folders depend on each
# other. Read by CheckLayerIncludes.cmake (includes) and CheckFolderCalls.cmake
# (calls).
set(system_folders
  diag "-"
  res "-"
  files "diag"
  module "files|diag"
  ui "module|files|diag|res"
  upgrade "ui|module|files|diag|res")
