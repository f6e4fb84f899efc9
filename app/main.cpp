/*
 * Runs the application on the standard streams and returns its exit code.
 */
#include <iostream>

#include "app/Application.h"

int main(int argc, char** argv) {
    return Quillfen::Application::Main(argc, argv, std::cout, std::cerr);
}
