# What the binders add to libpanvex.so: the bindings headers (declarations
# only) of the libraries Panvex binds on first use by file name: the Strata
# codec (libzephane.so), the older Strata library (libstrata.so) and the
# imaging kernels (libvidora.so). None of them is linked.
include_guard(GLOBAL)
if(TARGET panvex)
  set(bound_headers ${PROJECT_SOURCE_DIR}/strata/include ${PROJECT_SOURCE_DIR}/imaging/include)
  target_include_directories(panvex PRIVATE ${bound_headers})
  # The binders' headers, which tests read for the entry point lists.
  target_include_directories(panvex_private_headers INTERFACE ${bound_headers})
endif()
