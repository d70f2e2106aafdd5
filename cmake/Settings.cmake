# Publisher settings: the support address, web pages and store links the game opens.
# The defaults are placeholders under the reserved .example domain; a publisher sets the
# real ones when configuring, e.g. cmake -DFENNICK_SUPPORT_EMAIL=help@studio.com ...
set(FENNICK_SUPPORT_EMAIL "support@fennick.example" CACHE STRING "Support e-mail address of the contact buttons")
set(FENNICK_MOREGAMES_URL "https://games.fennick.example/" CACHE STRING "The more-games web page")
set(FENNICK_PRIVACY_URL "https://fennick.example/privacy" CACHE STRING "The privacy-policy page")

set(FENNICK_CAMPAIGN_ID "fennick-solitaire" CACHE STRING "Advertising campaign id of the store links")
set(FENNICK_HOME_AD_URL "https://ads.fennick.example/home" CACHE STRING "Address of the home-page advertisement")
set(FENNICK_MAIN_ACTIVITY_CLASS "org.libsdl.app.SDLActivity" CACHE STRING "Android activity notifications return to")

set(FENNICK_SETTING_NAMES FENNICK_SUPPORT_EMAIL FENNICK_MOREGAMES_URL FENNICK_PRIVACY_URL
    FENNICK_CAMPAIGN_ID FENNICK_HOME_AD_URL FENNICK_MAIN_ACTIVITY_CLASS)

function(fennick_apply_settings target)
  foreach(name ${FENNICK_SETTING_NAMES})
    target_compile_definitions(${target} PUBLIC ${name}="${${name}}")
  endforeach()
endfunction()
