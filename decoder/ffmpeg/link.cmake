# What the FFmpeg-backed video decoders add to libpanvex.so: the scaling and
# post-processing libraries and the decoders' public header folder.
include_guard(GLOBAL)
if(TARGET panvex)
  pkg_check_modules(PANVEX_VIDEO REQUIRED IMPORTED_TARGET GLOBAL libswscale libpostproc libavcodec libavutil)
  target_link_libraries(panvex PRIVATE PkgConfig::PANVEX_VIDEO)
  target_include_directories(panvex PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
  install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/include/ DESTINATION include/brantel FILES_MATCHING PATTERN "*.h")
endif()
