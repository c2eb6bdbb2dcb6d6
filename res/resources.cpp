// The pictures live in this library's resources; this file gives it a body.
namespace WertparameterResources {
int linked = 0;
}
