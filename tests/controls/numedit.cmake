bxr_add_test(test_numedit SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumberEditTest.cpp LIBS bxr_controls)
