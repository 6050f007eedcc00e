/* The floor of a start under Wine: a program of the same toolchain that does nothing. */
int main(void) { return 0; }
