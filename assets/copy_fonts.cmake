# Copies the fetched text font files when they are there; the fallback fonts serve otherwise.
file(GLOB fonts "${SRC}/*.ttf")
foreach(f IN LISTS fonts)
  file(COPY "${f}" DESTINATION "${DST}")
endforeach()
