# The designer's controls: ruler, colour buttons, style combo boxes.
bxr_add_test(test_design_controls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RulerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ColorPickersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StyleComboTest.cpp
  LIBS bxr_controls Qt6::Test)
