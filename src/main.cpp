// main.cpp -- wires the SDL platform to the game and runs it.
int main() { return 0; }
