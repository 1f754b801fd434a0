# AddressSanitizer + UndefinedBehaviorSanitizer for every target, JUCE included,
# so that a report anywhere ends the test run.
if(TARNHOWL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
