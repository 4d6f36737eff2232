# Runs first_start.script on the real game: the answers of the first level are read from the
# packaged content, so the script follows the catalogue. Called by CTest as
#   cmake -DZINTORA=... -DRUNNER=... -DSCRIPT=... -DASSETS=... -DSHOTS=... -DLANGUAGE=en -P first_start.cmake
include("${CMAKE_CURRENT_LIST_DIR}/script_support.cmake")
file(READ "${ASSETS}/db.json" db)
string(JSON settings GET "${db}" General generalData)
string(JSON prizeInterval ERROR_VARIABLE noPrize GET "${settings}" prizeInterval)
if(noPrize)
  set(prizeInterval 6)
endif()
string(JSON ratingAfter ERROR_VARIABLE noRating GET "${settings}" ratingDialogQuestions)
if(noRating)
  set(ratingAfter 3)
endif()

first_level_answers("${db}" answers)
list(LENGTH answers total)
# The second level opens at 0.6 of the first level's questions in stars (rounded down, in the
# game's single-precision arithmetic), which the levels screen then announces.
math(EXPR opensAt "(${total} * 59999996) / 100000000")

set(lines "")
set(solved 0)
set(round "Main/Screens/Gameplay/completionArea")
foreach(typed IN LISTS answers)
  math(EXPR solved "${solved} + 1")
  string(APPEND lines "type ${typed}\nwait 4.5\n")
  if(solved EQUAL 1)
    string(APPEND lines "screenshot SHOTS/07_solved.png\n")
  endif()
  math(EXPR gift "${solved} % ${prizeInterval}")
  if(gift EQUAL 0)
    # The coin gift of every few solved questions waits for its answer. Its "no thanks" button
    # shows about 9.5 s after the solve, a chain of a dozen timed steps that each end on a frame:
    # a slow machine needs the margin.
    string(APPEND lines "wait 7\ntap ${round}/claimPanel/noThanksButton\nwait 2\n")
    if(solved EQUAL prizeInterval AND solved GREATER_EQUAL ratingAfter)
      # The round's inline rating prompt follows a gift once the player may be asked.
      string(APPEND lines "screenshot SHOTS/07_round_rate_us_inline.png\n")
    endif()
  endif()
  math(EXPR sinceRating "${solved} - ${ratingAfter}")
  if(sinceRating GREATER_EQUAL 0)
    math(EXPR ratingDue "${sinceRating} % 15")
    if(ratingDue EQUAL 0)
      # The rating window opens 2.5 s after the solve; its exit buttons appear 2.5 s later.
      if(solved EQUAL ratingAfter)
        string(APPEND lines "wait 1.5\nscreenshot SHOTS/07_rate_us.png\n")
      else()
        string(APPEND lines "wait 1.5\n")
      endif()
      string(APPEND lines "tap Main/PopUpManager/PopUpRateUs/window/notThanksButton\nwait 1\n")
    endif()
  endif()
  string(APPEND lines "tap ${round}/nextButtons/nextButton\nwait 1.5\n")
  if(solved EQUAL opensAt AND solved LESS total)
    # The next button leads to the levels screen, which announces the second level; then back
    # into the first level at its next question.
    string(APPEND lines "screenshot SHOTS/10_new_level.png\n"
                        "tap Main/PopUpManager/PopUpNewLevel/window/letsGoButton\nwait 3\n"
                        "tap Main/Screens/LevelsScreen/LevelsScrollRect/content/Cell0\nwait 1\n"
                        "tap Main/Screens/CelebScreen/scroll/content/Cell${solved}\nwait 1\n")
  endif()
endforeach()
if(total EQUAL 0)
  message(FATAL_ERROR "no questions found for the first level in ${ASSETS}/db.json")
endif()

file(READ "${SCRIPT}" text)
string(REPLACE "@SOLVE_LEVEL@\n" "${lines}" text "${text}")
run_generated_script(first_start "${text}" 540x1170)
