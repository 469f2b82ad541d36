// Cloud undersides seen from below: grey, darker where the cloud is thick, with a faint
// fade into the distance (fog). The program puts the atmosphere's header (the sun and eye
// uniforms) and scattering functions in front of this text, after the version line.
#version 130
uniform sampler2D rgb_texture;
uniform bool trans;
uniform bool fog;
uniform float alpha;
varying vec2 cloudUv;
varying vec3 worldNormal;
varying vec3 worldPos;
void main() {
  vec4 c = texture2D(rgb_texture, cloudUv);
  float cover = trans ? c.a : dot(c.rgb, vec3(0.3333));
  float sunCos = dot(normalize(worldPos), normalize(worldSunDir));
  float light = smoothstep(-0.12, 0.22, sunCos);
  vec3 colour = mix(vec3(0.93, 0.94, 0.96), vec3(0.5, 0.52, 0.57), cover) * (0.04 + 0.96 * light);
  float a = min(1.0, cover * 1.4) * alpha * 0.95;
  if (fog) a *= exp(-length(worldPos - worldCameraPos) / 1500000.0);
  // From above the shell only the underside's far half shows, in the band of sky between the
  // ground's limb and the shell's, and it ends at the shell's outline, where the view grazes
  // the mesh's facets: like the tops, it thins out by the smooth normals before it gets there.
  // From below (the eye more than a few kilometres under the shell) it keeps its cover to the
  // horizon.
  float facing = abs(dot(normalize(worldNormal), normalize(worldCameraPos - worldPos)));
  float above = clamp((length(worldCameraPos) - length(worldPos)) / 5000.0 + 1.0, 0.0, 1.0);
  a *= mix(1.0, smoothstep(0.05, 0.12, facing), above);
  gl_FragColor = vec4(colour, a);
}
