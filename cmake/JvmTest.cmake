# The Java bridge tested through a desktop JVM: the JNI code of the phone build, started
# with the Invocation API, against Java stand-ins of the app's Android side.
find_package(Java COMPONENTS Development)
# Debian's JDKs are found through javac when JAVA_HOME is not set (FindJNI knows only some
# of their folder names).
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" javac_path)
  cmake_path(GET javac_path PARENT_PATH javac_bin)
  cmake_path(GET javac_bin PARENT_PATH JAVA_HOME)
endif()
find_package(JNI COMPONENTS JVM)
if(JNI_FOUND AND Java_Development_FOUND AND NOT CMAKE_CROSSCOMPILING)
  include(UseJava)
  file(GLOB_RECURSE JVM_STANDINS CONFIGURE_DEPENDS tests/jvm/java/*.java)
  # The game's own Java helper is tested as it ships.
  list(APPEND JVM_STANDINS android/app/src/main/java/com/tesselkit/NativeTask.java)
  set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -Xlint:all -Werror)
  add_jar(fennick_jvm_standins SOURCES ${JVM_STANDINS})
  get_target_property(FENNICK_JVM_JAR fennick_jvm_standins JAR_FILE)

  add_executable(fennick_jvm_tests tests/jvm/JvmBridgeTest.cpp src/engine/platform/JniBridge.cpp)
  target_link_libraries(fennick_jvm_tests PRIVATE fennick_testsupport JNI::JNI JNI::JVM
    GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(fennick_jvm_tests PRIVATE FENNICK_JVM_CLASSPATH="${FENNICK_JVM_JAR}")
  add_dependencies(fennick_jvm_tests fennick_jvm_standins)
  # Sanitizer options for the JVM are built into the test itself (see its top).
  gtest_discover_tests(fennick_jvm_tests DISCOVERY_TIMEOUT 60)

  # The Android-only part (the VM and class loader from SDL) is compiled here as well,
  # against SDL's declarations of its Android calls; only linking needs the phone.
  add_library(fennick_jni_android OBJECT src/engine/platform/JniAndroid.cpp)
  target_compile_definitions(fennick_jni_android PRIVATE __ANDROID__)
  target_include_directories(fennick_jni_android PRIVATE src)
  target_link_libraries(fennick_jni_android PRIVATE JNI::JNI PkgConfig::SDL2)
else()
  set(why "no JDK found (javac and jni.h; scripts/setup installs openjdk-17-jdk-headless)")
  if(CMAKE_CROSSCOMPILING)
    set(why "a cross build has no JVM of its target to run")
  endif()
  message(STATUS "JVM bridge test skipped: ${why}")
  add_test(NAME JvmBridge.Skipped COMMAND sh -c "echo 'JVM bridge test skipped: ${why}'; exit 77")
  set_tests_properties(JvmBridge.Skipped PROPERTIES SKIP_RETURN_CODE 77)
endif()
