// Cloud tops seen from above: white in sunlight, dark at night, thinning towards the limb so
// the atmosphere's edge stays soft. The program puts the atmosphere's header and scattering
// functions in front of this text (after the version line): the cloud is lit by the sunlight
// that reaches it through the air and seen through the same air as the ground below it, so at
// the limb and at dusk it takes the ground's haze instead of standing out as a dark band.
#version 130
uniform sampler2D rgb_texture;
uniform bool trans;
uniform float alpha;
uniform vec3 origin;
uniform float u_groundAtmoStrength;
uniform int shadow_pass;
varying vec2 cloudUv;
varying vec3 worldNormal;
varying vec3 worldPos;
void main() {
  vec4 c = texture2D(rgb_texture, cloudUv);
  float cover = trans ? c.a : dot(c.rgb, vec3(0.3333));
  vec3 n = normalize(worldNormal);
  // The shell thins out towards its limb and is gone before the outline of its mesh: there the
  // view grazes the facets, whose corners lie up to a cell (about 2.9 degrees, a facing of 0.05)
  // inside the curve. Faded by the smooth normals instead, the limb is a smooth soft curve.
  float facing = abs(dot(n, normalize(worldCameraPos - worldPos)));
  float opacity = cover * alpha * smoothstep(0.06, 0.3, facing);
  // A fragment of no opacity (clear sky, the faded limb) leaves the view as it is, and the shell
  // writes no depth there: it is left out before the costly scattering. The cloud-shadow pass
  // ("shadow_pass" -1) writes the shell's depth everywhere, so there every fragment is drawn.
  if (opacity <= 0.0 && shadow_pass >= 0) discard;
  vec3 s = normalize(worldSunDir);
  float sunCos = dot(n, s);
  float light = smoothstep(-0.12, 0.22, sunCos);
  vec3 albedo = trans ? c.rgb : vec3(1.0);
  // Without the air (strength 0): the plain lit cloud.
  vec3 plain = albedo * mix(vec3(1.0, 0.7, 0.5), vec3(1.0), smoothstep(0.0, 0.15, sunCos)) * (0.03 + 0.97 * light);
  // Through the air: sunlight reddened on its way to the cloud, the extinction and the light
  // scattered in between the eye and the cloud, tone-mapped like the ground.
  vec3 x0 = worldPos + origin;
  vec3 sunLight = SUN_INTENSITY * transmittance(length(x0), max(dot(normalize(x0), s), 0.0));
  vec3 extinction;
  vec3 inscatter = inScattering(worldCameraPos + origin, x0, s, extinction);
  vec3 radiance = albedo * 0.25 * (sunLight * light + vec3(0.01));
  vec3 seen = hdr(radiance * extinction + inscatter);
  vec3 colour = mix(plain, seen, clamp(u_groundAtmoStrength, 0.0, 1.0));
  gl_FragColor = vec4(colour, opacity);
}
