# The browser build's platform layer: every .cpp under src/platform/web, and every .js beside
# them handed to the linker as a JavaScript library. Included by the top CMakeLists when the
# compiler is emscripten.
lighter_module(lighter_web platform/web lighter_engine lighter_device lighter_host)
file(GLOB lighterWebJs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/*.js")
foreach(js ${lighterWebJs})
  target_link_options(lighter_web INTERFACE "--js-library=${js}")
  # A changed library relinks the app that takes it.
  set_property(TARGET lighter_web APPEND PROPERTY INTERFACE_LINK_DEPENDS "${js}")
endforeach()
