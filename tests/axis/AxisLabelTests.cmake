# Read by ctest after the discovered tests of test_axis: the axis label rules over random axes
# (AxisLabelProperty.*) and the named axes (Row/AxisLabelExamples.*) carry the label
# "axis-labels", so that a run can take them alone (ctest -L axis-labels) or leave them out
# (ctest -LE axis-labels) while the label layout they hold to is under way.
foreach(Test IN LISTS test_axis_TESTS)
  if(Test MATCHES "^(AxisLabelProperty\\.|Row/AxisLabelExamples\\.)")
    set_tests_properties("${Test}" PROPERTIES LABELS axis-labels)
  endif()
endforeach()
