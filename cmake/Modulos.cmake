# Helpers shared by the subsystem folders.

# vk_biblioteca(<nome> LIBS <libs...>): a static library from every source of the folder; its
# sql/*.sql, passos/*.tsv and dados/*.tsv are compiled in as Qt resources under :/<nome>/ (resource name
# <nome>_dados, which a static library loads with Q_INIT_RESOURCE).
function(vk_biblioteca nome)
  cmake_parse_arguments(A "" "" "LIBS;RECURSOS" ${ARGN})
  file(GLOB fontes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${nome} STATIC ${fontes})
  set_target_properties(${nome} PROPERTIES AUTOMOC ON)
  target_include_directories(${nome} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${nome} PUBLIC ${A_LIBS})
  target_compile_definitions(${nome} PUBLIC QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER
                             TORNAVO_VERSAO="${PROJECT_VERSION}")
  file(GLOB sqls CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sql/*.sql ${CMAKE_CURRENT_SOURCE_DIR}/passos/*.tsv
       ${CMAKE_CURRENT_SOURCE_DIR}/dados/*.tsv)
  if(sqls)
    set(arquivos)
    foreach(f ${sqls})
      file(RELATIVE_PATH r ${CMAKE_CURRENT_SOURCE_DIR} ${f})
      list(APPEND arquivos ${r})
    endforeach()
    qt_add_resources(${nome} "${nome}_dados" PREFIX "/${nome}" FILES ${arquivos})
  endif()
endfunction()

# vk_teste(<nome> LIBS <libs...>): one test program from the *.cpp files named, run by ctest
# against the private PostgreSQL cluster of this ctest run.
function(vk_teste nome)
  cmake_parse_arguments(A "" "" "FONTES;LIBS" ${ARGN})
  add_executable(${nome} ${A_FONTES} ${PROJECT_SOURCE_DIR}/testkit/principal/MainTeste.cpp)
  set_target_properties(${nome} PROPERTIES AUTOMOC ON)
  target_link_libraries(${nome} PRIVATE testkit ${A_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${nome} COMMAND ${nome})
  set_tests_properties(${nome} PROPERTIES
    FIXTURES_REQUIRED cluster_pg
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VK_TESTE_PG=${VK_PASTA_CLUSTER_TESTE}"
    TIMEOUT 900)
endfunction()
