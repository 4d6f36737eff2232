# Shared by the e2e generators (first_start.cmake, settings_windows.cmake): the answers of the
# first level from the packaged content, and the run of a generated script on the real game.

# OUT = the typed answers (spaces left out) of the first level of the list, the one with the
# lowest order, in the order of the content document `db`'s worldwide set.
function(first_level_answers db out)
  string(JSON world GET "${db}" General data_worldwide)
  string(JSON levelCount LENGTH "${world}" levels)
  math(EXPR lastLevel "${levelCount} - 1")
  set(bestOrder 2147483647)
  foreach(i RANGE ${lastLevel})
    string(JSON order GET "${world}" levels ${i} order)
    if(order LESS bestOrder)
      set(bestOrder ${order})
      string(JSON levelNum GET "${world}" levels ${i} levelNum)
      string(JSON topicId GET "${world}" levels ${i} topicId)
    endif()
  endforeach()
  string(JSON questionCount LENGTH "${world}" questions_list)
  math(EXPR lastQuestion "${questionCount} - 1")
  set(answers "")
  foreach(i RANGE ${lastQuestion})
    string(JSON qLevel GET "${world}" questions_list ${i} levelNum)
    string(JSON qTopic GET "${world}" questions_list ${i} topicId)
    if(qLevel EQUAL levelNum AND qTopic EQUAL topicId)
      string(JSON answer GET "${world}" questions_list ${i} answerTxt)
      string(REPLACE " " "" typed "${answer}")
      list(APPEND answers "${typed}")
    endif()
  endforeach()
  set(${out} "${answers}" PARENT_SCOPE)
endfunction()

# Writes `text` as SHOTS/NAME.script and runs it with run_script.sh at the window size `window`,
# in LANGUAGE, against no server; a failed run fails the test.
function(run_generated_script name text window)
  file(MAKE_DIRECTORY "${SHOTS}")
  set(generated "${SHOTS}/${name}.script")
  file(WRITE "${generated}" "${text}")
  execute_process(COMMAND "${RUNNER}" "${ZINTORA}" "${generated}" "${SHOTS}" --assets-dir "${ASSETS}"
                          --device-language "${LANGUAGE}" --window ${window} --server http://127.0.0.1:9
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}.script failed in ${LANGUAGE} (${rc})")
  endif()
endfunction()
