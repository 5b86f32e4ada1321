# Warnings on for our own targets; tvx_warnings(target) applies them.
function(tvx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
endfunction()
