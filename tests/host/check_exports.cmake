# Checks that the game's shared library exports every native callback of the host classes under
# the host package, and the JNI load hook. Run: cmake -DNM=... -DLIBRARY=... -DPREFIX=Java_org_x_ -P
set(callbacks
  MarluActivity_bannerAdNotShow MarluActivity_fulladClose MarluActivity_rewardAdShowDone
  MarluActivity_rewardAdShowFailed MarluActivity_openadCloseAnroid MarluActivity_bannerAdScaleGet
  MarluActivity_bannerAdScaleFaild MarluActivity_ISWhichAdsBannerLoaded
  MarluActivity_ISWhichAdsInterstitialLoaded MarluActivity_ISRewardAdsAvalable MarluActivity_applovinIdSet
  AppActivity_IsReviewDone AppActivity_shareComplate AppActivity_soundOn AppActivity_soundOff)
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${LIBRARY}")
endif()
set(missing)
foreach(name JNI_OnLoad)
  if(NOT symbols MATCHES " T ${name}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
foreach(callback ${callbacks})
  if(NOT symbols MATCHES " T ${PREFIX}${callback}\n")
    list(APPEND missing "${PREFIX}${callback}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${LIBRARY} does not export: ${missing}")
endif()
list(LENGTH callbacks count)
message(STATUS "${LIBRARY} exports JNI_OnLoad and all ${count} host callbacks")
