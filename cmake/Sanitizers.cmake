# Sanitizers for every target, the plug-in's JUCE copy included, so that a
# report anywhere ends the test run (tools/render says how the hosting copy
# is built). TARNHOWL_SANITIZE=ON: AddressSanitizer and
# UndefinedBehaviorSanitizer; TARNHOWL_SANITIZE=thread: ThreadSanitizer (it
# cannot be combined with AddressSanitizer, so it is a build of its own).
if(TARNHOWL_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(TARNHOWL_SANITIZE)
    string(TOUPPER "${TARNHOWL_SANITIZE}" sanitize)
    if(NOT sanitize MATCHES "^(ON|YES|TRUE|Y|1)$")
        message(FATAL_ERROR "TARNHOWL_SANITIZE must be OFF, ON or thread, not '${TARNHOWL_SANITIZE}'")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
