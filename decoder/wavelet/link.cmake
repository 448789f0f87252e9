# What the wavelet-family decoders add to libpanvex.so: their public header
# folder, and the headers (declarations only) of the libraries they bind on
# first use by file name: the Strata codec (libzephane.so), the older Strata
# library (libstrata.so) and the imaging conversions (libvidora.so). None of
# them is linked.
include_guard(GLOBAL)
if(TARGET panvex)
  target_include_directories(panvex PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
  target_include_directories(panvex PRIVATE ${PROJECT_SOURCE_DIR}/strata/include ${PROJECT_SOURCE_DIR}/imaging/include)
  install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/include/ DESTINATION include/brantel FILES_MATCHING PATTERN "*.h")
endif()
