# What the binders add to libpanvex.so: the bindings headers (declarations
# only) of the libraries Panvex binds on first use by file name: the Strata
# codec (libzephane.so), the older Strata library (libstrata.so) and the
# imaging kernels (libvidora.so). None of them is linked.
include_guard(GLOBAL)
if(TARGET panvex)
  target_include_directories(panvex PRIVATE ${PROJECT_SOURCE_DIR}/strata/include ${PROJECT_SOURCE_DIR}/imaging/include)
  target_link_libraries(panvex PRIVATE brantel_common)
endif()
