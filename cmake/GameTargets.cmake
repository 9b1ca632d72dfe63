# The game on the engine layer (quorvel_platform, made by the including file for its target) and
# the program that runs it; each build then says where the program goes and how it is linked.
add_library(quorvel_game STATIC ${GAME_SOURCES} src/GameTypes.cpp)
target_compile_options(quorvel_game PRIVATE ${QUORVEL_WARNINGS})
target_link_libraries(quorvel_game PUBLIC quorvel_platform)

add_executable(quorvel src/main.cpp)
target_compile_options(quorvel PRIVATE ${QUORVEL_WARNINGS})
target_link_libraries(quorvel PRIVATE quorvel_game)
