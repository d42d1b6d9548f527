object F_load: TF_load
  Caption = 'Login'
end
