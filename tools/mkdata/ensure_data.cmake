# The CTest fixture "data": makes the tree when no complete run has left its stamp, and
# the sample scenes over it.
# It runs mkdata itself rather than the build, so that a test run never reconfigures
# the build folder it is reading its tests from; the build's `data` target keeps the
# tree up to date with the tool and data/.
if(NOT EXISTS "${PROGRAM_FOLDER}/mkdata.stamp")
  execute_process(COMMAND "${MKDATA}" "${SOURCE}" "${PROGRAM_FOLDER}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "mkdata failed: ${result}")
  endif()
endif()
# The scenes, when no complete run of mkscenes has followed the tree's last run.
if(NOT EXISTS "${PROGRAM_FOLDER}/mkscenes.stamp" OR "${PROGRAM_FOLDER}/mkdata.stamp" IS_NEWER_THAN
   "${PROGRAM_FOLDER}/mkscenes.stamp")
  execute_process(COMMAND "${MKSCENES}" "${PROGRAM_FOLDER}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "mkscenes failed: ${result}")
  endif()
endif()
