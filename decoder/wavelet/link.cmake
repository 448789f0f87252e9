# What the wavelet-family decoders add to libpanvex.so: their public header
# folder. The libraries they bind at run time come through bindings/.
include_guard(GLOBAL)
if(TARGET panvex)
  target_include_directories(panvex PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
  install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/include/ DESTINATION include/brantel FILES_MATCHING PATTERN "*.h")
endif()
