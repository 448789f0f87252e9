# What the FFmpeg-backed video decoders add to libpanvex.so: the scaling and
# post-processing libraries, the decoders' public header folder, and the
# Vidora headers for the signatures of the kernels bound on first use
# (libvidora.so is never linked).
include_guard(GLOBAL)
if(TARGET panvex)
  pkg_check_modules(PANVEX_VIDEO REQUIRED IMPORTED_TARGET GLOBAL libswscale libpostproc libavcodec libavutil)
  target_link_libraries(panvex PRIVATE PkgConfig::PANVEX_VIDEO)
  target_include_directories(panvex PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
  target_include_directories(panvex PRIVATE ${PROJECT_SOURCE_DIR}/imaging/include)
  install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/include/ DESTINATION include/brantel FILES_MATCHING PATTERN "*.h")
endif()
