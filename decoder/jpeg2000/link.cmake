# What the JPEG 2000 decoder adds to libpanvex.so: the JPEG 2000 SDK stand-in
# (compat/kakadu, on OpenJPEG) and the decoder's public header folder.
include_guard(GLOBAL)
if(TARGET panvex AND TARGET kakadu_compat)
  target_link_libraries(panvex PRIVATE kakadu_compat)
  target_include_directories(panvex PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
  install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/include/ DESTINATION include/brantel FILES_MATCHING PATTERN "*.h")
endif()
