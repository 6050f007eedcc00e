# What MakeBitmaps draws from, for the Linux and the Windows build alike.
# The brand in the dialogs' headers: the family's company, whose name the shared
# folders carry ("VORN Ostrel Redevizedo Inc").
set(KELD_BRAND_NAME "VORN")
set(KELD_BRAND_TAGLINE "Ostrel Redevizedo")
set(KELD_CATALOGUE_SOURCE "${PROJECT_SOURCE_DIR}/module/ProgramArray.cpp")
