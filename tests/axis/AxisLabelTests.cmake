# Read by ctest after the discovered tests of test_axis: the axis label rules over random axes
# (AxisLabelProperty.*), the named axes (Row/AxisLabelExamples.*), the turned labels'
# (AxisTurnedLabels.*, Row/AxisTurnedLabelRows.*), the charts of panes and 3D (AxisLabelRoom.*,
# Row/AxisLabelRoomRows.*) and the random charts in states (ChartStateLabels.*) carry the label
# "axis-labels", so that a change to the label layout can run them alone (ctest -L axis-labels).
foreach(Test IN LISTS test_axis_TESTS)
  if(Test MATCHES "^(AxisLabelProperty\\.|Row/AxisLabelExamples\\.|AxisTurnedLabels\\.|Row/AxisTurnedLabelRows\\.|AxisLabelRoom\\.|Row/AxisLabelRoomRows\\.|ChartStateLabels\\.)")
    set_tests_properties("${Test}" PROPERTIES LABELS axis-labels)
  endif()
endforeach()
